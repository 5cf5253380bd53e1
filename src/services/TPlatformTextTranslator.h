#pragma once
// Qt's own fixed texts in our language ("platform texts"): the
// key names in shortcuts (Qt's "QShortcut" context: "Ctrl", "PgUp", ...)
// from the "XSmkc*" texts without their trailing "+", and the captions of
// standard dialog buttons ("QPlatformTheme" context) from the "IDS_mb*"
// texts. The texts are looked up in the current localiser on every call, so
// a language switch needs no rebuild; Install() puts the translator in front
// of every other one (Qt asks the one installed last first) and makes Qt
// send LanguageChange to every widget.
#include <QTranslator>

class TPlatformTextTranslator : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;

    // The key of a source text of the context, or empty.
    static QString KeyFor(const char *context, const char *sourceText);

    // Installs (or re-installs) the one translator; nothing without an
    // application object.
    static void Install();
};
