#pragma once
// The user's print position correction: a shift in millimetres that the
// printing engine adds to every label. It is stored once for all printers
// ("Drucker"/"OffsetX", "OffsetY"), always in portrait terms; a landscape
// job sees it turned by the current printer's landscape angle.
#include <QString>

class TZKRegIniFile;

class TDruckPositionData {
public:
    // Stores the flag and loads the correction (from Settings() and the
    // current printer's landscape angle).
    explicit TDruckPositionData(bool landscape);
    // Tests: another settings file and a given landscape angle.
    TDruckPositionData(bool landscape, TZKRegIniFile &settings, int landscapeAngle);

    bool Landscape() const { return m_landscape; }
    // mm; positive x moves the print right, positive y down (in the job's
    // orientation).
    double OffsetX() const { return m_offsetX; }
    double OffsetY() const { return m_offsetY; }
    void SetOffsetX(double x) { m_offsetX = x; }
    void SetOffsetY(double y) { m_offsetY = y; }
    // One arrow-button step.
    static constexpr double kStep = 0.5;

    // Reads the stored correction; landscape turns it by the angle: 90°
    // (x, y) -> (-y, x), otherwise (x, y) -> (y, -x).
    void LoadOffsets();
    // The inverse: stores the correction in portrait terms.
    void SaveOffsets();

    // "1,5 mm nach rechts" / "keine Verschiebung" / "1,5 mm nach links".
    QString DescribeX() const;
    // "... mm nach unten" / "keine Verschiebung" / "... mm nach oben".
    QString DescribeY() const;
    // The shortest decimal form with a German comma ("1,5", "2", "0,25").
    static QString FormatMM(double value);

private:
    TZKRegIniFile &Store() const;

    bool m_landscape;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    TZKRegIniFile *m_settings = nullptr; // nullptr: Settings()
    int m_angle = -1;                    // -1: the current printer's
};
