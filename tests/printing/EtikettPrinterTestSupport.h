#pragma once
// Documents and watchers for the printing engine's tests: a stock of any
// geometry with named designs, each holding a rectangle over the whole label
// and a text showing its running number; a progress watcher that records
// every label (with the counters the label printed with) and can abort.
#include "document/TDocument.h"
#include "figures/TRechteck.h"
#include "figures/TSuchTabelle.h"
#include "figures/TText.h"
#include "printing/TEtikettPrinter.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct StockShape {
    double w = 70, h = 37, left = 0, top = 0, gapX = 0, gapY = 0;
    int across = 3, down = 8;
    bool landscape = false;
    QString name = QStringLiteral("Test");
    QString format = QStringLiteral("70,0 x 37,0 mm");
};

// A landscape sheet of 2 x 5 labels of 90 x 50 mm with margins and gaps.
inline StockShape LandscapeTwoByFive()
{
    StockShape def;
    def.w = 90;
    def.h = 50;
    def.left = 10;
    def.top = 20;
    def.gapX = 5;
    def.gapY = 3;
    def.across = 2;
    def.down = 5;
    def.landscape = true;
    return def;
}

// A rectangle over the whole label (black pen, no fill) and, when text is
// not empty, a text box in the label's middle.
inline void AddLabelFigures(TEinzelEtikett &label, double w, double h, const QString &text)
{
    auto box = std::make_unique<TRechteck>(nullptr);
    box->SetWidth(w);
    box->SetHeight(h);
    box->SetX(w / 2.0);
    box->SetY(h / 2.0);
    label.AddFigure(std::move(box), false);
    if (!text.isEmpty()) {
        auto t = std::make_unique<TText>(nullptr);
        t->SetWidth(w * 0.8);
        t->SetHeight(h * 0.6);
        t->SetX(w / 2.0);
        t->SetY(h / 2.0);
        t->SetText(text);
        label.AddFigure(std::move(t), false);
    }
}

inline std::unique_ptr<TDocument> MakeDocument(const StockShape &def, int designs,
                                               const QString &text = QStringLiteral("{lfdNr}"))
{
    auto doc = std::make_unique<TDocument>();
    TEtikett &s = doc->Stock();
    s.SetName(def.name);
    s.SetFormatText(def.format);
    s.SetLabelWidth(float(def.w));
    s.SetLabelHeight(float(def.h));
    s.SetMarginLeft(float(def.left));
    s.SetMarginTop(float(def.top));
    s.SetGapX(float(def.gapX));
    s.SetGapY(float(def.gapY));
    s.SetAcross(def.across);
    s.SetDown(def.down);
    s.SetLandscape(def.landscape);
    for (int i = 0; i < designs; ++i) {
        TEinzelEtikett &label = doc->AppendDesign(QString(QChar(u'A' + i)));
        AddLabelFigures(label, def.w, def.h, text);
    }
    return doc;
}

// Records the labels of a job; aborts at a label or a figure when told.
class RecordingProgress : public TPrintProgress {
public:
    struct Seen {
        TPrintedLabel label;
        QString lfdNr; // as the label's figures saw them
        QString gesNr;
    };

    void JobStarted(TEtikettPrinter &printer) override
    {
        m_printer = &printer;
        ++started;
    }
    void JobEnded() override { ++ended; }
    void ShowText(const QString &text) override { texts.push_back(text); }
    void LabelStarted(const TPrintedLabel &label) override
    {
        labels.push_back({label, {}, {}});
        m_polledThisLabel = false;
        if (abortAtLabel > 0 && int(labels.size()) == abortAtLabel)
            m_printer->Abort();
    }
    void Poll() override
    {
        ++polls;
        if (!m_polledThisLabel && !labels.empty() && m_printer->PrintedPlaceholders()) {
            m_printer->PrintedPlaceholders()->Lookup(QStringLiteral("lfdNr"), labels.back().lfdNr);
            m_printer->PrintedPlaceholders()->Lookup(QStringLiteral("GesNr"), labels.back().gesNr);
            m_polledThisLabel = true;
        }
        if (abortAtPoll > 0 && polls == abortAtPoll)
            m_printer->Abort();
    }

    int abortAtLabel = 0; // 1-based; 0: never
    int abortAtPoll = 0;
    int started = 0;
    int ended = 0;
    int polls = 0;
    std::vector<Seen> labels;
    std::vector<QString> texts;

private:
    TEtikettPrinter *m_printer = nullptr;
    bool m_polledThisLabel = false;
};
