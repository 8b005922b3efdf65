// The body of a thread.
#ifndef TARN_SOUND_I_THREAD_TASK_H
#define TARN_SOUND_I_THREAD_TASK_H

namespace wavrel {

class IThreadTask
{
public:
    virtual ~IThreadTask() {}
    virtual void run(void* argument) = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_THREAD_TASK_H
