/*
 * Scales pixels between the two densities, with 64-bit products so that large coordinates do not
 * overflow.
 */
#include "Density.h"

int Density::toDevice(int designedPixels) const
{
    const long long scaled = (long long)designedPixels * device;
    const long long half = designed / 2;
    // Division truncates toward zero, so the half is added away from it: from 96 to 144, 3 becomes
    // 5 and -3 becomes -5.
    return int(scaled >= 0 ? (scaled + half) / designed : (scaled - half) / designed);
}

TRect Density::toDevice(const TRect &designedRect) const
{
    return {toDevice(designedRect.Left), toDevice(designedRect.Top), toDevice(designedRect.Right),
            toDevice(designedRect.Bottom)};
}

int Density::toDesigned(int devicePixels) const
{
    const long long scaled = (long long)devicePixels * designed;
    const long long quotient = scaled / device;
    // Truncation has rounded a negative up if the product exceeds scaled: at 144, device pixel -1
    // gives 0, corrected to -1.
    return int(quotient * device > scaled ? quotient - 1 : quotient);
}
