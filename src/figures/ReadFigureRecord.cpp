/*
 * Reads one figure record by classifying its kind byte and, for a real figure, creating it through
 * the kind table, loading its fields and passing it through the conversion hook. Nested reads, for
 * example from a group's LoadFields, share a per-thread state: NestingLevel raises the depth and
 * takes over the outermost hooks, then restores the earlier state when the figure is done, even
 * when an exception is thrown.
 */
#include "figures/ReadFigureRecord.h"

#include "core/Errors.h"
#include "core/TypedFields.h"
#include "figures/FigureKinds.h"
#include "figures/TBild.h"
#include "figures/TFigure.h"
#include "figures/TFigureGroup.h"
#include "figures/TLinie.h"
#include "figures/TText.h"

namespace {

// The state of the records being read on this thread: how deep they nest
// and the hooks of the outermost list.
struct ReadState {
    int depth = 0;
    const TFigureRecordHooks *hooks = nullptr;
};

// Per thread, so readers on different threads keep separate depths and hooks.
thread_local ReadState t_state;

// One level of nesting for the lifetime of a figure being read.
class NestingLevel {
public:
    explicit NestingLevel(const TFigureRecordHooks *hooks) : m_saved(t_state)
    {
        // Checked before the increment: with a limit of 64, a figure entered at depth 64 throws,
        // so at most 64 levels are read.
        if (t_state.depth >= kMaxFigureNesting)
            throw EReadError(QStringLiteral("Die Elemente sind zu tief verschachtelt (mehr als %1 Ebenen)")
                                 .arg(kMaxFigureNesting));
        ++t_state.depth;
        // A nested call passing nullptr keeps the hooks of the enclosing call.
        if (hooks)
            t_state.hooks = hooks;
    }
    ~NestingLevel() { t_state = m_saved; }
    NestingLevel(const NestingLevel &) = delete;
    NestingLevel &operator=(const NestingLevel &) = delete;

private:
    ReadState m_saved;
};

} // namespace

void EnsureFigureKinds()
{
    // The static initialiser runs the four registrations once, even when several threads get here
    // at the same time.
    static const bool done = (RegisterBasicFigureKinds(), RegisterGroupFigureKind(),
                              RegisterTextFigureKinds(), RegisterPictureFigureKinds(), true);
    (void)done;
}

TFigureRecordResult ReadFigureRecord(TTypedFieldReader &in, ViewContext *owner,
                                     const TFigureRecordHooks *hooks)
{
    EnsureFigureKinds();
    TFigureRecordResult result;
    const int kind = in.ReadMarker();
    switch (FigureKinds::Classify(kind)) {
    case FigureKinds::Status::EndOfList:
        // Left for the enclosing list.
        in.Raw().Seek(in.Raw().Position() - 1);
        result.more = false;
        return result;
    case FigureKinds::Status::NoFigure:
        return result;
    case FigureKinds::Status::Invalid: {
        // Hooks given to this call take precedence; otherwise those of the enclosing call apply.
        const TFigureRecordHooks *h = hooks ? hooks : t_state.hooks;
        if (h && h->invalidKind)
            h->invalidKind(kind);
        throw EReadError(QStringLiteral("Ungültige Elementart %1").arg(kind));
    }
    case FigureKinds::Status::Figure:
        break;
    }

    // A nesting level is taken only for real figures, so end markers and "no figure" records never
    // count toward the limit.
    NestingLevel level(hooks);
    std::unique_ptr<TFigure> figure = FigureKinds::Create(kind, owner);
    figure->LoadFields(in);
    // t_state.hooks now holds this call's hooks or the inherited ones, so group members are
    // converted too.
    if (t_state.hooks && t_state.hooks->convert) {
        figure = t_state.hooks->convert(std::move(figure));
        if (!figure)
            throw EReadError(
                QStringLiteral("Ein Element der Art %1 konnte nicht umgewandelt werden").arg(kind));
    }
    result.figure = std::move(figure);
    return result;
}
