// Services of the operating system: its version text, the clipboard, the processor speed
// and the memory.
#ifndef TARN_CORE_I_OS_OPERATOR_H
#define TARN_CORE_I_OS_OPERATOR_H

#include "engine/core/IReferenceCounted.h"

namespace tarn {

class IOSOperator : public virtual IReferenceCounted
{
public:
    virtual const wchar_t* getOperatingSystemVersion() const = 0;

    // Puts the text on the clipboard; a null or empty text changes nothing.
    virtual void copyToClipboard(const c8* text) const = 0;

    // The clipboard's text, or null when the clipboard cannot be reached or holds no text.
    // The text stays valid until the next call.
    virtual const c8* getTextFromClipboard() const = 0;

    // Writes the processor speed in MHz (when mhz is not null); false when unknown.
    virtual bool getProcessorSpeedMHz(u32* mhz) const = 0;

    // Writes the physical and the available physical memory in kilobytes, each when its
    // pointer is not null; false when the system does not tell.
    virtual bool getSystemMemory(u32* totalKilobytes, u32* availableKilobytes) const = 0;
};

} // namespace tarn

#endif // TARN_CORE_I_OS_OPERATOR_H
