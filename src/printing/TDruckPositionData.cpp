/*
 * Loads and saves the user's print position correction from a settings store, converting between
 * the stored portrait form and the job's orientation, and turns each axis into localised text.
 * Both constructors choose the store and the landscape angle, then call LoadOffsets at once. A
 * null store means Settings(), and an angle of -1 means asking TPrinterSupport. SaveOffsets
 * applies the exact inverse of LoadOffsets's turn, so saving and then loading returns the same
 * values within the sane range.
 */
#include "printing/TDruckPositionData.h"

#include "printing/TPrinterSupport.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"

#include <cmath>

TDruckPositionData::TDruckPositionData(bool landscape) : m_landscape(landscape)
{
    LoadOffsets();
}

TDruckPositionData::TDruckPositionData(bool landscape, TZKRegIniFile &settings, int landscapeAngle)
    : m_landscape(landscape), m_settings(&settings), m_angle(landscapeAngle)
{
    LoadOffsets();
}

TZKRegIniFile &TDruckPositionData::Store() const
{
    // m_settings comes from the test constructor and is not owned, so that settings object must
    // outlive this one.
    return m_settings ? *m_settings : Settings();
}

namespace {

// A stored value that is not a finite, sane length reads as no shift.
double SaneOffset(double v)
{
    // NaN, infinities and magnitudes above 1000 mm all read as 0. Exactly ±1000 is kept.
    return std::isfinite(v) && std::fabs(v) <= 1000.0 ? v : 0.0;
}

} // namespace

void TDruckPositionData::LoadOffsets()
{
    TZKRegIniFile &s = Store();
    const double x = SaneOffset(s.ReadFloat(RegSection::Drucker, RegKey::OffsetX, 0.0));
    const double y = SaneOffset(s.ReadFloat(RegSection::Drucker, RegKey::OffsetY, 0.0));
    if (!m_landscape) {
        m_offsetX = x;
        m_offsetY = y;
        return;
    }
    // Any angle other than 90 takes the else branch. Example: a stored (2, 3) becomes (-3, 2) at
    // 90°, and (3, -2) otherwise.
    const int angle = m_angle >= 0 ? m_angle : TPrinterSupport::Instance().LandscapeAngle();
    if (angle == 90) {
        m_offsetX = -y;
        m_offsetY = x;
    } else {
        m_offsetX = y;
        m_offsetY = -x;
    }
}

void TDruckPositionData::SaveOffsets()
{
    // Example: at 90° the job's (-3, 2) is stored as (2, 3), which undoes LoadOffsets.
    double x = m_offsetX, y = m_offsetY;
    if (m_landscape) {
        const int angle = m_angle >= 0 ? m_angle : TPrinterSupport::Instance().LandscapeAngle();
        const double px = x, py = y;
        if (angle == 90) {
            x = py;
            y = -px;
        } else {
            x = -py;
            y = px;
        }
    }
    // -0 stays out of the file.
    TZKRegIniFile &s = Store();
    s.WriteFloat(RegSection::Drucker, RegKey::OffsetX, x + 0.0);
    s.WriteFloat(RegSection::Drucker, RegKey::OffsetY, y + 0.0);
}

QString TDruckPositionData::FormatMM(double value)
{
    // The 'g' format with 15 significant digits drops trailing zeros: 1.5 becomes "1,5" and 2.0
    // becomes "2". Values below 1e-4 come out in exponent form.
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

namespace {

QString Describe(double v, const char *positive, const char *negative)
{
    // The magnitude is always printed as positive, and the sign chooses the text key. Zero, -0 and
    // NaN fail both tests and get the no-shift text.
    if (v > 0)
        return TDruckPositionData::FormatMM(v) + QLatin1Char(' ') +
               Localizer().GetText(QLatin1String(positive));
    if (v < 0)
        return TDruckPositionData::FormatMM(-v) + QLatin1Char(' ') +
               Localizer().GetText(QLatin1String(negative));
    return Localizer().GetText(QStringLiteral("IDS_DLGPOSDRUCKMSG3"));
}

} // namespace

QString TDruckPositionData::DescribeX() const
{
    return Describe(m_offsetX, "IDS_DLGPOSDRUCKMSG1", "IDS_DLGPOSDRUCKMSG2");
}

QString TDruckPositionData::DescribeY() const
{
    return Describe(m_offsetY, "IDS_DLGPOSDRUCKMSG4", "IDS_DLGPOSDRUCKMSG5");
}
