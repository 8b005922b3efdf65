// Receives engine events. Not reference counted: whoever stores a receiver neither grabs
// nor drops it.
#ifndef TARN_CORE_I_EVENT_RECEIVER_H
#define TARN_CORE_I_EVENT_RECEIVER_H

#include "engine/core/SEvent.h"

namespace tarn {

class IEventReceiver
{
public:
    virtual ~IEventReceiver() {}

    // Returns true when the receiver consumed the event.
    virtual bool OnEvent(const SEvent& event) = 0;
};

} // namespace tarn

#endif // TARN_CORE_I_EVENT_RECEIVER_H
