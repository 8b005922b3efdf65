// The OS operator of a device, over the platform layer.
#ifndef TARN_CORE_C_OS_OPERATOR_H
#define TARN_CORE_C_OS_OPERATOR_H

#include "engine/core/IOSOperator.h"
#include "engine/core/tarnString.h"

#include <string>

namespace tarn {

class COSOperator : public IOSOperator
{
public:
    // The device produces the version text; it is kept widened.
    explicit COSOperator(const c8* operatingSystemVersion);

    const wchar_t* getOperatingSystemVersion() const override;
    void copyToClipboard(const c8* text) const override;
    const c8* getTextFromClipboard() const override;
    bool getProcessorSpeedMHz(u32* mhz) const override;
    bool getSystemMemory(u32* totalKilobytes, u32* availableKilobytes) const override;

private:
    core::stringw OperatingSystemVersion;
    // The platform hands out a copy of the clipboard's text; it is kept here for the caller.
    mutable std::string ClipboardText;
};

} // namespace tarn

#endif // TARN_CORE_C_OS_OPERATOR_H
