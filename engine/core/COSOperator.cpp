// The OS operator of a device, over the platform layer.
#include "engine/core/COSOperator.h"

#include "engine/core/tarnPlatform.h"

namespace tarn {

namespace {

// Bytes to kilobytes, saturated to 32 bits (from 4 TiB on).
u32 toKilobytes(u64 bytes)
{
    const u64 kilobytes = bytes >> 10;
    return kilobytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(kilobytes);
}

} // namespace

COSOperator::COSOperator(const c8* operatingSystemVersion) : OperatingSystemVersion(operatingSystemVersion)
{
}

const wchar_t* COSOperator::getOperatingSystemVersion() const
{
    return OperatingSystemVersion.c_str();
}

void COSOperator::copyToClipboard(const c8* text) const
{
    if (!text || !*text)
        return;
    platform::setClipboardText(text);
}

const c8* COSOperator::getTextFromClipboard() const
{
    if (!platform::getClipboardText(ClipboardText))
        return nullptr;
    return ClipboardText.c_str();
}

bool COSOperator::getProcessorSpeedMHz(u32* mhz) const
{
    u32 megahertz = 0;
    if (!platform::getProcessorSpeedMHz(megahertz))
        return false;
    if (mhz)
        *mhz = megahertz;
    return true;
}

bool COSOperator::getSystemMemory(u32* totalKilobytes, u32* availableKilobytes) const
{
    u64 totalBytes = 0;
    u64 availableBytes = 0;
    if (!platform::getPhysicalMemory(totalBytes, availableBytes))
        return false;
    if (totalKilobytes)
        *totalKilobytes = toKilobytes(totalBytes);
    if (availableKilobytes)
        *availableKilobytes = toKilobytes(availableBytes);
    return true;
}

} // namespace tarn
