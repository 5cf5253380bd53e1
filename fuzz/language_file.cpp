// libFuzzer target: a language file as the program reads it. The bytes are
// unscrambled when they carry the header, decoded (UTF-8 or Windows-1252),
// parsed, and every value of every section is looked up with GetText and
// formatted with FormatText against a few typed arguments.
#include "services/LanguageFile.h"
#include "services/TLocalizer.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TLocalizer *localizer = new TLocalizer();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The scrambling both ways.
    if (LanguageFile::IsScrambled(bytes))
        (void)LanguageFile::Scramble(LanguageFile::Unscramble(bytes));

    localizer->LoadLanguageBytes(bytes);
    const TMyMemIniFile &table = localizer->LanguageTable();
    const TFormatArgs args = {42, -7, 3.25, QStringLiteral("Datei.rvn"), 1e300};
    for (const QString &section : table.ReadSections()) {
        for (const QString &key : table.ReadSection(section)) {
            (void)localizer->GetTextIn(section, key);
            (void)localizer->FormatTextIn(section, key, args);
            (void)localizer->FormatTextIn(section, key, {});
            (void)localizer->WindowText(section, key);
        }
    }
    return 0;
}
