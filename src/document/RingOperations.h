#pragma once
// The CD ring commands of a single label and the rules of its context menu,
// as plain functions: they answer which ring the selection is on and which
// entries are shown and enabled, so the document window only builds the
// QMenu from the answer.
//
// The ring centres come from the stock's description (StockShapes.h), where
// the rings that the commands number are marked; the guides and the
// sub-label areas come from the same rings.
#include <QPoint>
#include <QPointF>
#include <QStringList>
#include <array>
#include <optional>

class TEinzelEtikett;
class TEtikett;
class TScaleCanvas;

namespace RingOperations {

constexpr int kRings = 3;
using RingCentres = std::array<std::optional<QPointF>, kRings>;

// Centres of ring 1 (top), 2 (middle) and 3 (bottom) in millimetres on the
// label; all empty for stocks without rings ("QM-5105" has no middle ring).
RingCentres CentresOf(const TEtikett &stock);
bool IsRingStock(const TEtikett &stock);
// The mini ring stock, which offers "Zentrieren".
bool IsMiniRingStock(const TEtikett &stock);

// The ring (1 ... 3) whose centre is nearest to the centre of the
// selection's bounds on the canvas; on equal distances the higher ring. 0
// for stocks without rings.
int SelectionRing(const TEinzelEtikett &label, const TEtikett &stock, const TScaleCanvas &canvas);

// "Zentrieren auf" ring: each selected figure is centred on it.
void CenterOnRing(TEinzelEtikett &label, const TEtikett &stock, int ring);
// "Auswahl verschieben auf" ring: the selection moves by the distance
// between the centres of its ring and the target; nothing when it is on the
// target already or either ring is missing.
void MoveToRing(TEinzelEtikett &label, const TEtikett &stock, const TScaleCanvas &canvas, int ring);
// "Auswahl kopieren auf" ring: the selection is duplicated and the copies
// are moved; one undo item (the duplicate's) takes back the whole command.
void CopyToRing(TEinzelEtikett &label, const TEtikett &stock, const TScaleCanvas &canvas, int ring);
// "Zentrieren" of the mini ring stock: the middle of the label.
void CenterOnLabel(TEinzelEtikett &label, const TEtikett &stock);

// What the context menu shows (and enables). Mode 0: nothing was hit, every
// figure command is hidden; 1: an unselected figure was hit and is now the
// only selected one; 2: a selected figure was hit.
struct MenuEntries {
    int mode = 0;
    bool sizeAndPosition = false; // "Größe und Position..."
    bool penWidth = false;        // "Stiftdicke..."
    bool penColor = false;        // "Stiftfarbe..."
    bool fill = false;            // "Füllung..."
    bool text = false;            // "Text..."
    bool font = false;            // "Font..."
    bool textAlign = false;       // "Ausrichtung..."
    bool properties = false;      // "Eigenschaften..."
    bool field = false;           // "Feld..."
    bool switchFieldType = false; // "Feldtyp wechseln"
    QStringList fieldTypes;       // its submenu: the captions of the fields
    bool rotations = false;       // the three rotation commands
    // "Zentrieren auf", "Auswahl verschieben auf", "Auswahl kopieren auf":
    // per ring whether its entry is shown.
    std::array<bool, kRings> centerOn{};
    std::array<bool, kRings> moveTo{};
    std::array<bool, kRings> copyTo{};
    bool center = false; // "Zentrieren"
    // The ring the selection is on (0 without rings).
    int selectionRing = 0;

    bool AnyRingCommand() const;
};

// The right button at a view point: a hit on an unselected figure makes it
// the only selected figure (handles shown). Returns the mode.
int SelectForContextMenu(TEinzelEtikett &label, const QPoint &point);
// The entries for a mode.
MenuEntries EntriesFor(const TEinzelEtikett &label, const TEtikett &stock, const TScaleCanvas &canvas,
                       int mode);

} // namespace RingOperations
