#include "Unit1.h"

#include "MapFormat.h"
#include "NamedPictures.h"
#include "Pictures.h"
#include "TextFile.h"
#include "ui_Unit1.h"

TForm1 *Form1 = nullptr;
MapModel Map;

namespace {

// Painting and dragging answer the left button alone: no other button, and
// none of Shift, Ctrl and Alt.
bool leftButtonOnly(TShiftState Shift)
{
    return Shift == TShiftStateFlag::ssLeft;
}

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
// grabbed. Both values come from the place before the move.
void moveMarker(TImage *marker, TShiftState Shift, int X, int Y)
{
    if (!leftButtonOnly(Shift))
        return;
    const int left = snapToCell(X + marker->Left());
    const int top = snapToCell(Y + marker->Top());
    marker->setLeft(left);
    marker->setTop(top);
}

} // namespace

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    // The layout names its pictures; they are compiled into the program.
    for (const QString &name : builtInPictureNames())
        registerPicture(name, builtInPicture(name));

    Ui::TForm1 layout;
    layout.setupUi(this);
    Image1 = layout.Image1;
    RadioButton1 = layout.RadioButton1;
    Image2 = layout.Image2;
    RadioButton2 = layout.RadioButton2;
    RadioButton3 = layout.RadioButton3;
    RadioButton4 = layout.RadioButton4;
    RadioButton5 = layout.RadioButton5;
    Image3 = layout.Image3;
    Image4 = layout.Image4;
    Image5 = layout.Image5;
    Image6 = layout.Image6;
    RadioButton6 = layout.RadioButton6;
    Image7 = layout.Image7;
    SpeedButton1 = layout.SpeedButton1;
    Edit1 = layout.Edit1;
    Label1 = layout.Label1;
    XPManifest1 = layout.XPManifest1;
    Image8 = layout.Image8;
    Image9 = layout.Image9;
    setWindowIcon(programIcon());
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
    if (!leftButtonOnly(Shift))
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
}

void TForm1::RadioButton6Click(TObject *)
{
    Map.selectTile(Tile::Empty);
}

void TForm1::Image8MouseMove(TObject *, TShiftState Shift, int X, int Y)
{
    moveMarker(Image8, Shift, X, Y);
}

void TForm1::Image9MouseMove(TObject *, TShiftState Shift, int X, int Y)
{
    moveMarker(Image9, Shift, X, Y);
}

void TForm1::Save()
{
    const MarkerPosition tank{Image9->Left(), Image9->Top()};
    const MarkerPosition flag{Image8->Left(), Image8->Top()};
    writeTextFile("Map.btl", formatMap(Edit1->text().toStdString(), tank, flag, Map.cells()));
}

void TForm1::SpeedButton1Click(TObject *)
{
    Save();
}
