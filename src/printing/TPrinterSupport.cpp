/*
 * Keeps the process-wide printer list and the current printer. The instance is built on first use
 * from the registered source factory, freed by a Qt post routine, and relays its
 * CurrentPrinterChanged signal through a never-destroyed TPrinterChanges. BuildList rebuilds the
 * list from the source and reuses earlier objects by device name, so their device settings
 * survive. It then appends the built-in PDF printer, renamed when a queue already uses "PDF".
 * Selection, refresh and the queries all go through Current(), which is m_current indexed into
 * that list. The file also implements the value-backed TDescribedPrinter and TListPrinterSource,
 * whose jobs write PDF targets.
 */
#include "printing/TPrinterSupport.h"

#include "printing/TPdfPrintTarget.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"

#include <QCoreApplication>

#include <cmath>

namespace {

TPrinterSupport::SourceFactory &Factory()
{
    static TPrinterSupport::SourceFactory factory;
    return factory;
}

std::unique_ptr<TPrinterSupport> &InstanceSlot()
{
    static std::unique_ptr<TPrinterSupport> instance;
    // Released with the application object: the printers' Qt objects must
    // not outlive it.
    static const bool registered = [] {
        // The lambda runs only on the first call, so the routine is registered once.
        qAddPostRoutine(&TPrinterSupport::Free);
        return true;
    }();
    (void)registered;
    return instance;
}

const QString kPdfName = QStringLiteral("PDF");
const QString kPdfFileName = QStringLiteral("PDF (Datei)");

} // namespace

TPrinterSupport &TPrinterSupport::Instance()
{
    auto &slot = InstanceSlot();
    // With no factory registered the source is null, and the list holds only the PDF printer.
    if (!slot)
        slot = std::make_unique<TPrinterSupport>(Factory() ? Factory()() : nullptr);
    return *slot;
}

void TPrinterSupport::Free()
{
    InstanceSlot().reset();
}

void TPrinterSupport::SetSourceFactory(SourceFactory factory)
{
    Factory() = std::move(factory);
}

TPrinterSupport &TPrinterSupport::ResetInstance(std::unique_ptr<TPrinterSource> source)
{
    auto &slot = InstanceSlot();
    // Assigning destroys the previous instance together with its relay connection; the new
    // constructor connects its own. Listeners on Changes() are then told directly.
    slot = std::make_unique<TPrinterSupport>(std::move(source));
    Q_EMIT Changes().CurrentPrinterChanged();
    return *slot;
}

TPrinterChanges &TPrinterSupport::Changes()
{
    // Never destroyed: windows may disconnect from it at program end.
    static auto *changes = new TPrinterChanges;
    return *changes;
}

TPrinterSupport::TPrinterSupport(std::unique_ptr<TPrinterSource> source, QObject *parent)
    : QObject(parent), m_source(std::move(source))
{
    // Signal-to-signal connection: each emit of this instance reaches Changes() as well.
    connect(this, &TPrinterSupport::CurrentPrinterChanged, &Changes(),
            &TPrinterChanges::CurrentPrinterChanged);
    BuildList();
    // The loop stops before the last entry, so the PDF printer becomes current only when no queue
    // is the default. For example, [A, B(default), PDF] gives 1, while [A, B, PDF] gives 2.
    m_current = Count() - 1;
    for (int i = 0; i < Count() - 1; ++i) {
        if (m_printers[size_t(i)]->IsDefault()) {
            m_current = i;
            break;
        }
    }
}

TPrinterSupport::~TPrinterSupport() = default;

void TPrinterSupport::BuildList()
{
    // Earlier objects are moved aside so matching queues can take them back.
    std::vector<std::unique_ptr<TPrinter>> previous = std::move(m_printers);
    m_printers.clear();
    if (m_source) {
        for (auto &p : m_source->Printers()) {
            if (!p)
                continue;
            // A queue already known keeps its object: its device settings
            // (paper, driver options chosen in its dialog) stay.
            for (auto &old : previous) {
                // A reused object is moved out and leaves null behind, which the null check skips.
                // The built-in PDF printer never stands in for a queue.
                if (old && !old->IsBuiltInPdf() && old->DeviceName() == p->DeviceName()) {
                    p = std::move(old);
                    break;
                }
            }
            m_printers.push_back(std::move(p));
        }
    }
    bool clash = false;
    for (const auto &p : m_printers)
        clash = clash || p->DeviceName() == kPdfName;
    const QString pdfName = clash ? kPdfFileName : kPdfName;
    std::unique_ptr<TPrinter> pdf;
    // The earlier PDF printer is kept only under the same name. A switch between "PDF" and "PDF
    // (Datei)" builds a new one with fresh settings.
    for (auto &old : previous) {
        if (old && old->IsBuiltInPdf() && old->DeviceName() == pdfName)
            pdf = std::move(old);
    }
    // Appending here keeps the PDF printer last and the list never empty, so back() and Count() -
    // 1 always refer to it.
    m_printers.push_back(pdf ? std::move(pdf) : std::make_unique<TPdfPrinter>(pdfName));
}

void TPrinterSupport::Refresh()
{
    // These are read before BuildList, which may replace or drop the current object.
    const QString previous = DeviceName();
    const bool wasPdf = CurrentIsPdf();
    const bool landscape = Current().Landscape();
    BuildList();
    // The PDF printer is found by its position, since its name may have changed through a clash.
    int index = wasPdf ? Count() - 1 : IndexOf(previous);
    const bool same = index >= 0 && Printer(index).DeviceName() == previous;
    // The same fallback as in the constructor.
    if (index < 0) {
        index = Count() - 1;
        for (int i = 0; i < Count() - 1; ++i) {
            if (m_printers[size_t(i)]->IsDefault()) {
                index = i;
                break;
            }
        }
    }
    m_current = index;
    // The same printer stays current with its settings and no signal is sent. A renamed PDF
    // printer fails the name test and does emit.
    if (same)
        return;
    // A newly current printer takes over the previous orientation.
    Current().SetLandscape(landscape);
    Q_EMIT CurrentPrinterChanged();
}

int TPrinterSupport::Count() const
{
    return int(m_printers.size());
}

TPrinter &TPrinterSupport::Printer(int index) const
{
    // at() throws std::out_of_range for an index outside the list.
    return *m_printers.at(size_t(index));
}

QStringList TPrinterSupport::PrinterNames() const
{
    QStringList names;
    for (const auto &p : m_printers)
        names << p->DeviceName();
    return names;
}

int TPrinterSupport::IndexOf(const QString &deviceName) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_printers[size_t(i)]->DeviceName() == deviceName)
            return i;
    }
    return -1;
}

QString TPrinterSupport::PdfPrinterName() const
{
    return m_printers.back()->DeviceName();
}

int TPrinterSupport::CurrentIndex() const
{
    return m_current;
}

TPrinter &TPrinterSupport::Current() const
{
    return *m_printers.at(size_t(m_current));
}

bool TPrinterSupport::SelectPrinter(int index)
{
    if (index < 0 || index >= Count())
        return false;
    // The orientation is read from the old printer before switching. Selecting the current index
    // again still resets its settings, which ResetCurrentPrinter relies on.
    const bool landscape = Current().Landscape();
    m_current = index;
    // The reset may clear landscape, so the orientation is set again afterwards.
    Current().ResetDeviceSettings();
    Current().SetLandscape(landscape);
    Q_EMIT CurrentPrinterChanged();
    return true;
}

bool TPrinterSupport::SelectPrinter(const QString &deviceName)
{
    // An unknown name gives index -1, and so false.
    return SelectPrinter(IndexOf(deviceName));
}

void TPrinterSupport::ResetCurrentPrinter()
{
    SelectPrinter(m_current);
}

QString TPrinterSupport::DeviceName() const
{
    return Current().DeviceName();
}

QString TPrinterSupport::PortName() const
{
    return Current().PortName();
}

TPrinterInfo TPrinterSupport::PrinterInfo() const
{
    const TPrinter &p = Current();
    if (!p.IsValid())
        return {};
    TPrinterInfo info = p.Info();
    QStringList parts;
    if (p.IsDefault())
        parts << Localizer().GetText(QStringLiteral("IDS_PRINTSUPP2"));
    const int state = p.State();
    // State 0 gives the ready text; any other state is formatted into the busy text with its
    // number.
    if (state == 0)
        parts << Localizer().GetText(QStringLiteral("IDS_PRINTSUPP3"));
    else
        parts << Localizer().FormatText(QStringLiteral("IDS_PRINTSUPP4"), {state});
    info.status = parts.join(QStringLiteral("; "));
    return info;
}

int TPrinterSupport::Dpi() const
{
    return Current().Dpi();
}

int TPrinterSupport::MaxCopies() const
{
    return Current().MaxCopies();
}

TPageGeometry TPrinterSupport::PageGeometry(const QSizeF &portraitSizeMM, bool landscape) const
{
    TPageGeometry g;
    g.dpi = Dpi();
    // Without a resolution only dpi is set, and everything else stays 0.
    if (g.dpi <= 0)
        return g;
    const QMarginsF m = NonPrintableBorderMM(portraitSizeMM, landscape);
    const double w = landscape ? portraitSizeMM.height() : portraitSizeMM.width();
    const double h = landscape ? portraitSizeMM.width() : portraitSizeMM.height();
    // At 600 dpi, 210 mm becomes lround(4960.6) = 4961 px, and the mm fields then hold 4961 × 25.4
    // / 600 ≈ 210.019, the rounded pixels converted back.
    auto px = [&](double mm) { return int(std::lround(mm / 25.4 * g.dpi)); };
    g.physWidth = px(w);
    g.physHeight = px(h);
    g.physOffsetX = px(m.left());
    g.physOffsetY = px(m.top());
    g.marginRight = px(m.right());
    g.marginBottom = px(m.bottom());
    auto mm = [&](int pixels) { return pixels * 25.4 / g.dpi; };
    g.physWidthMM = mm(g.physWidth);
    g.physHeightMM = mm(g.physHeight);
    g.physOffsetXMM = mm(g.physOffsetX);
    g.physOffsetYMM = mm(g.physOffsetY);
    g.marginRightMM = mm(g.marginRight);
    g.marginBottomMM = mm(g.marginBottom);
    return g;
}

QMarginsF TPrinterSupport::NonPrintableBorderMM(const QSizeF &portraitSizeMM, bool landscape) const
{
    return Current().NonPrintableMM(portraitSizeMM, landscape);
}

QMarginsF TPrinterSupport::NonPrintableBorderMM() const
{
    return NonPrintableBorderMM(QSizeF(210.0, 297.0), false);
}

int TPrinterSupport::LandscapeAngle() const
{
    if (!Current().SupportsLandscape())
        return 0;
    return LandscapeAngleOf(DeviceName());
}

QString TPrinterSupport::OptionSection(const QString &deviceName)
{
    return QString(RegSection::DruckoptionPrefix) + deviceName;
}

int TPrinterSupport::LandscapeAngleOf(const QString &deviceName)
{
    const int angle = Settings().ReadInteger(OptionSection(deviceName), PrinterSettings::Querformatwinkel,
                                             PrinterSettings::DefaultLandscapeAngle);
    // Any stored value other than 270 reads as 90 (180 gives 90).
    return angle == 270 ? 270 : 90;
}

void TPrinterSupport::SetLandscapeAngleOf(const QString &deviceName, int angle)
{
    Settings().WriteInteger(OptionSection(deviceName), PrinterSettings::Querformatwinkel,
                            angle == 270 ? 270 : 90);
}

std::unique_ptr<TPrintTarget> TPrinterSupport::CreatePrintTarget() const
{
    return Current().CreateTarget();
}

void TPrinterSupport::NotifyChanged()
{
    Q_EMIT CurrentPrinterChanged();
}

QMarginsF TurnedForLandscape(const QMarginsF &m, int landscapeAngle)
{
    // Portrait (1, 2, 3, 4) becomes (2, 3, 4, 1) at 90 and (4, 1, 2, 3) at 270. Any angle other
    // than 270 is treated as 90.
    if (landscapeAngle == 270)
        return QMarginsF(m.bottom(), m.left(), m.top(), m.right());
    return QMarginsF(m.top(), m.right(), m.bottom(), m.left());
}

// --- printers given by values ------------------------------------------------

namespace {

class TDescribedDeviceSettings : public TPrinterDeviceSettings {
public:
    int dpi = 0;
    bool landscape = false;
};

} // namespace

TPrinterInfo TDescribedPrinter::Info() const
{
    TPrinterInfo info;
    info.printerName = m_d.name;
    // Port and location both carry the description's location.
    info.port = m_d.location;
    info.driverName = m_d.makeAndModel;
    info.comment = m_d.description;
    info.location = m_d.location;
    return info;
}

QMarginsF TDescribedPrinter::NonPrintableMM(const QSizeF &, bool landscape) const
{
    if (!landscape)
        return m_d.nonPrintableMM;
    // The paper size is ignored, and the turn uses the angle stored under the printer's name.
    return TurnedForLandscape(m_d.nonPrintableMM, TPrinterSupport::LandscapeAngleOf(m_d.name));
}

std::unique_ptr<TPrinterDeviceSettings> TDescribedPrinter::SaveDeviceSettings() const
{
    auto s = std::make_unique<TDescribedDeviceSettings>();
    s->dpi = m_dpi;
    s->landscape = m_landscape;
    return s;
}

void TDescribedPrinter::RestoreDeviceSettings(const TPrinterDeviceSettings &settings)
{
    // Settings of another type are ignored.
    if (const auto *s = dynamic_cast<const TDescribedDeviceSettings *>(&settings)) {
        m_dpi = s->dpi;
        m_landscape = s->landscape;
    }
}

void TDescribedPrinter::ResetDeviceSettings()
{
    m_dpi = m_d.dpi;
    m_landscape = false;
}

std::unique_ptr<TPrintTarget> TDescribedPrinter::CreateTarget()
{
    // Jobs are PDF targets at the current resolution and orientation.
    auto target = std::make_unique<TPdfPrintTarget>(m_dpi);
    target->SetOrientation(m_landscape);
    return target;
}

std::vector<std::unique_ptr<TPrinter>> TListPrinterSource::Printers()
{
    std::vector<std::unique_ptr<TPrinter>> printers;
    // Each call makes new objects; BuildList swaps in the ones it already knows.
    for (const TPrinterDescription &d : m_printers)
        printers.push_back(std::make_unique<TDescribedPrinter>(d));
    return printers;
}
