#include "Unit1.h"

#include "MapCells.h"
#include "MapFormat.h"
#include "NamedPictures.h"
#include "Pictures.h"
#include "TextFile.h"
#include "Unit1.layout.h"

#include <iterator>

TForm1 *Form1 = nullptr;
MapModel Map;

namespace {

// The palette: each tile's radio button, and the picture beside it that
// painting draws, so the map shows the very picture the palette does.
struct PaletteEntry
{
    TileCode code;
    TRadioButton *TForm1::*button;
    TImage *TForm1::*picture;
};
constexpr PaletteEntry Palette[] = {
    {Tile::WhiteBlock, &TForm1::RadioButton1, &TForm1::Image2},
    {Tile::Brick, &TForm1::RadioButton2, &TForm1::Image3},
    {Tile::Crate, &TForm1::RadioButton3, &TForm1::Image4},
    {Tile::Water, &TForm1::RadioButton4, &TForm1::Image5},
    {Tile::StoneBlock, &TForm1::RadioButton5, &TForm1::Image6},
    {Tile::Empty, &TForm1::RadioButton6, &TForm1::Image7},
};

// A code the palette does not offer reads and draws as an empty cell.
const PaletteEntry &paletteEntry(TileCode code)
{
    for (const PaletteEntry &entry : Palette) {
        if (entry.code == code)
            return entry;
    }
    return Palette[std::size(Palette) - 1];
}

// The marker jumps to the cell step under the pointer, wherever it was
// grabbed. Both values come from the place before the move, and it moves in
// one step: setting Left and then Top would also repaint the place between,
// where it never shows.
void moveMarker(TImage *map, TImage *marker, TShiftState Shift, int X, int Y)
{
    if (!isLeftButtonOnly(Shift))
        return;
    const std::optional<MapCell> from = markerCell(*map, *marker);
    const int left = snapToCell(X + marker->Left());
    const int top = snapToCell(Y + marker->Top());
    marker->SetBounds(left, top, marker->Width(), marker->Height());
    // The cells it left and reached now say so to a screen reader.
    const std::optional<MapCell> to = markerCell(*map, *marker);
    if (from == to)
        return;
    if (from)
        map->AccessibleCellChanged(from->column, from->row);
    if (to)
        map->AccessibleCellChanged(to->column, to->row);
}

} // namespace

TForm1::TForm1() : TForm("Form1")
{
    // The layout names its pictures; they are compiled into the program and
    // decoded when the layout asks for them.
    for (const std::string &name : builtInPictureNames())
        registerPicture(name, [name] { return builtInPicture(name); });
    loadStoredLayout(*this);
    setIcon(programIconSizes());
    // The radio buttons carry the tiles' names for screen readers already.
    makeMapAccessible({*Image1, *Image9, *Image8, Map, [this](TileCode code) {
                           return (this->*paletteEntry(code).button)->AccessibleName();
                       }});
    Loaded();
}

void TForm1::FormCreate(TObject *)
{
    Map.reset();
}

void TForm1::RadioButton1Click(TObject *)
{
    Map.selectTile(Tile::WhiteBlock);
}

void TForm1::RadioButton2Click(TObject *)
{
    Map.selectTile(Tile::Brick);
}

void TForm1::RadioButton3Click(TObject *)
{
    Map.selectTile(Tile::Crate);
}

void TForm1::RadioButton4Click(TObject *)
{
    Map.selectTile(Tile::Water);
}

void TForm1::RadioButton5Click(TObject *)
{
    Map.selectTile(Tile::StoneBlock);
}

void TForm1::Image1MouseMove(TObject *, TShiftState Shift, int X, int Y)
{
    if (!isLeftButtonOnly(Shift))
        return;
    const int column = cellIndex(X);
    const int row = cellIndex(Y);
    // A stroke that leaves the map has no cell there to set, and a drawing
    // there would be clipped away.
    if (!isOnGrid(column, row))
        return;
    // The model and the picture change together, so they always agree.
    Map.setCell(column, row);
    Image1->Canvas()->Draw(column * CellSize, row * CellSize,
                           (this->*paletteEntry(Map.currentTile()).picture)->Picture());
    Image1->AccessibleCellChanged(column, row);
}

void TForm1::RadioButton6Click(TObject *)
{
    Map.selectTile(Tile::Empty);
}

void TForm1::Image8MouseMove(TObject *, TShiftState Shift, int X, int Y)
{
    moveMarker(Image1, Image8, Shift, X, Y);
}

void TForm1::Image9MouseMove(TObject *, TShiftState Shift, int X, int Y)
{
    moveMarker(Image1, Image9, Shift, X, Y);
}

void TForm1::Save()
{
    const MarkerPosition tank{Image9->Left(), Image9->Top()};
    const MarkerPosition flag{Image8->Left(), Image8->Top()};
    writeTextFile("Map.btl", formatMap(Edit1->Text(), tank, flag, Map.cells()));
}

void TForm1::SpeedButton1Click(TObject *)
{
    Save();
}
