#include "Unit1.h"

#include "MapCells.h"
#include "MapFormat.h"
#include "NamedPictures.h"
#include "Pictures.h"
#include "TextFile.h"
#include "Unit1.layout.h"

TForm1 *Form1 = nullptr;
MapModel Map;

namespace {

// Painting draws the very picture that the palette shows for the code.
const TBitmap *tilePicture(const TForm1 &form, TileCode code)
{
    switch (code) {
    case Tile::WhiteBlock:
        return form.Image2->Picture();
    case Tile::Crate:
        return form.Image4->Picture();
    case Tile::Brick:
        return form.Image3->Picture();
    case Tile::Water:
        return form.Image5->Picture();
    case Tile::StoneBlock:
        return form.Image6->Picture();
    default:
        return form.Image7->Picture();
    }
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
    makeMapAccessible(*this);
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
                           tilePicture(*this, Map.currentTile()));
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
