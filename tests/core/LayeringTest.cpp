// The include rules of the source tree: every #include "..." under src/ is
// checked against the layers written down in docs/layers.txt (the one place
// that states them), so a low folder that reaches into a higher one fails
// here with the file and the include named.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The checkout: tests/data need not exist, so the path is cleaned first.
const QString kRoot = QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../.."));

// The rules of docs/layers.txt: each folder's layer (0 lowest) and the
// side-by-side includes allowed between folders of one layer.
struct Layers {
    // Layer number for each folder name, counted from 0 in the order the layer lines appear.
    QMap<QString, int> level;
    QSet<QString> allowed; // "from->to"
    QString error;         // empty when the file was read without fault
};

// Reads the layer text line by line. Text after # is dropped, and each "layer a b c" line gives
// all its names the next number. Each "allow a -> b" line adds one permitted side-by-side include,
// and any other non-empty line records an error. Only the last error is kept, and parsing goes on
// after one.
Layers ParseLayers(const QString &text)
{
    Layers layers;
    int next = 0;
    int lineNo = 0;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++lineNo;
        // section(..., 0, 0) keeps what comes before the first #, and simplified() trims and
        // collapses whitespace, so splitting on a single space gives clean words.
        const QString line = raw.section(QLatin1Char('#'), 0, 0).simplified();
        if (line.isEmpty())
            continue;
        const QStringList words = line.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("layer") && words.size() > 1) {
            for (int i = 1; i < words.size(); ++i) {
                // A name given twice is reported but still reinserted with the newer layer number.
                if (layers.level.contains(words[i]))
                    layers.error = QStringLiteral("line %1: %2 named twice").arg(lineNo).arg(words[i]);
                layers.level.insert(words[i], next);
            }
            // The counter rises once per layer line, so names on one line share a layer: in the
            // test text metafile, text and catalogue all get 2.
            ++next;
        } else if (words[0] == QLatin1String("allow") && words.size() == 4 &&
                   words[2] == QLatin1String("->")) {
            // Stored as one "from->to" string so that Violation can look it up the same way.
            layers.allowed.insert(words[1] + QLatin1String("->") + words[3]);
        } else {
            layers.error = QStringLiteral("line %1 not understood: %2").arg(lineNo).arg(line);
        }
    }
    return layers;
}

// Why the file at path (relative to src/) may not include target; empty when
// it may.
QString Violation(const Layers &layers, const QString &path, const QString &target)
{
    // Both paths are split on /: the first part is the folder that the layer table knows, and the
    // last is the file name.
    const QStringList from = path.split(QLatin1Char('/'));
    const QStringList to = target.split(QLatin1Char('/'));
    // A bare "X.h" has one part and is refused, as the case figures/X.cpp including X.h expects.
    if (to.size() < 2)
        return QStringLiteral("the include names no folder");
    const QString &f = from[0];
    const QString &g = to[0];
    if (!layers.level.contains(f))
        return QStringLiteral("folder %1 is not in docs/layers.txt").arg(f);
    if (!layers.level.contains(g))
        return QStringLiteral("folder %1 is not in docs/layers.txt").arg(g);
    // mid(1, size - 2) takes the parts between the folder and the file name. For
    // figures/dialogs/X.cpp that is just "dialogs"; for services/TLocalizer.cpp it is empty.
    const bool fromDialogs = from.mid(1, from.size() - 2).contains(QLatin1String("dialogs"));
    const bool toDialogs = to.mid(1, to.size() - 2).contains(QLatin1String("dialogs"));
    // editor and app may include any dialogs/ folder. Other code may do so only from inside a
    // dialogs/ folder of its own, whatever its layer.
    const bool top = f == QLatin1String("editor") || f == QLatin1String("app");
    if (toDialogs && !fromDialogs && !top)
        return QStringLiteral("the model includes a dialogs/ folder");
    const int lf = layers.level.value(f);
    const int lg = layers.level.value(g);
    // A greater number is a higher layer, so including it reaches upward: core (0) including
    // services (1) fails.
    if (lg > lf)
        return QStringLiteral("%1 sits below %2").arg(f, g);
    // Different folders on the same layer need an allow line in that direction: catalogue ->
    // metafile passes and metafile -> catalogue does not. A folder that includes itself always
    // passes this step.
    if (lg == lf && f != g && !layers.allowed.contains(f + QLatin1String("->") + g))
        return QStringLiteral("%1 and %2 stand side by side (no allow line)").arg(f, g);
    return {};
}

Layers TreeLayers()
{
    // The path is built from kRoot, so the test reads the layer file of the checkout it runs in.
    QFile file(kRoot + QStringLiteral("/docs/layers.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Layers none;
        none.error = QStringLiteral("docs/layers.txt cannot be read");
        return none;
    }
    return ParseLayers(QString::fromUtf8(file.readAll()));
}

TEST(Layering, RulesOfTheLayerFile)
{
    const Layers layers = ParseLayers(QStringLiteral("layer core\nlayer services # comment\n"
                                                     "layer metafile text catalogue\nlayer figures\n"
                                                     "layer editor\nlayer app\n"
                                                     "allow catalogue -> metafile\n"));
    // ASSERT stops the test here, because the table of cases below means nothing against a faulty
    // rule set.
    ASSERT_TRUE(layers.error.isEmpty()) << layers.error.toStdString();
    struct Case {
        const char *file;
        const char *include;
        bool ok;
    };
    // Each case is a file path under src/ and the target of one of its includes; ok says whether
    // Violation must return empty.
    const Case cases[] = {
        {"services/TLocalizer.cpp", "core/Paths.h", true},
        {"services/TLocalizer.cpp", "services/TLocalizer.h", true},
        {"core/Paths.cpp", "services/TLocalizer.h", false},
        {"services/dialogs/uZKDialogs.cpp", "editor/TMaster.h", false},
        {"services/dialogs/X.cpp", "figures/dialogs/FigureDialogs.h", false},
        {"figures/dialogs/X.cpp", "services/dialogs/DialogButtons.h", true},
        {"figures/dialogs/X.cpp", "figures/TFigure.h", true},
        {"figures/X.cpp", "figures/dialogs/FigureDialogs.h", false},
        {"figures/X.cpp", "services/dialogs/DialogButtons.h", false},
        {"catalogue/X.cpp", "metafile/TZKWMF.h", true},
        {"metafile/X.cpp", "catalogue/X.h", false},
        {"text/X.cpp", "metafile/X.h", false},
        {"metafile/X.cpp", "figures/TFigure.h", false},
        {"editor/TMaster.cpp", "figures/dialogs/FigureDialogs.h", true},
        {"editor/TMaster.cpp", "app/X.h", false},
        {"app/main.cpp", "editor/TMaster.h", true},
        {"figures/X.cpp", "X.h", false},
        {"figures/X.cpp", "widgets/X.h", false},
        {"widgets/X.cpp", "core/Paths.h", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Violation(layers, QLatin1String(c.file), QLatin1String(c.include)).isEmpty(), c.ok)
            << c.file << " includes " << c.include;

    // A repeated name and an unknown keyword such as "layers" must both leave an error.
    EXPECT_FALSE(ParseLayers(QStringLiteral("layer core\nlayer core\n")).error.isEmpty());
    EXPECT_FALSE(ParseLayers(QStringLiteral("layers core\n")).error.isEmpty());
}

TEST(Layering, EveryIncludeUnderSrcKeepsToTheLayers)
{
    const Layers layers = TreeLayers();
    ASSERT_TRUE(layers.error.isEmpty()) << layers.error.toStdString();

    const QDir src(kRoot + QStringLiteral("/src"));
    ASSERT_TRUE(src.exists());
    // Every folder of src/ has its layer.
    for (const QString &folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(layers.level.contains(folder)) << "src/" << folder.toStdString() << " has no layer";

    // Captures the quoted target of #include "...", allowing spaces around the #. Angle-bracket
    // includes do not match and are not checked.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
    QStringList faults;
    int files = 0, includes = 0;
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The path is made relative to src/ so that Violation sees the folder as its first part.
        const QString path = src.relativeFilePath(it.next());
        QFile file(it.filePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            faults << QStringLiteral("src/%1: cannot be read").arg(path);
            continue;
        }
        ++files;
        QTextStream in(&file);
        int lineNo = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lineNo;
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch())
                continue;
            ++includes;
            const QString why = Violation(layers, path, m.captured(1));
            if (!why.isEmpty())
                faults << QStringLiteral("src/%1:%2: #include \"%3\": %4")
                              .arg(path)
                              .arg(lineNo)
                              .arg(m.captured(1), why);
        }
    }
    // These lower bounds make a walk that finds almost nothing fail, for example one under a wrong
    // root, instead of passing with no faults.
    EXPECT_GT(files, 100);
    EXPECT_GT(includes, 500);
    // All faults are gathered first and reported together, one per line.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
