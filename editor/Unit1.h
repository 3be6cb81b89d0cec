#pragma once

#include "MapModel.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"
#include "TXPManifest.h"

// The editor's one window: the map, the tile palette, the two markers, the
// tank count and "Save". Its layout, and which handler each control's event
// calls, are in Unit1.ui.
class TForm1 : public TForm
{
public:
    TImage *Image1;
    TRadioButton *RadioButton1;
    TImage *Image2;
    TRadioButton *RadioButton2;
    TRadioButton *RadioButton3;
    TRadioButton *RadioButton4;
    TRadioButton *RadioButton5;
    TImage *Image3;
    TImage *Image4;
    TImage *Image5;
    TImage *Image6;
    TRadioButton *RadioButton6;
    TImage *Image7;
    TSpeedButton *SpeedButton1;
    TEdit *Edit1;
    TLabel *Label1;
    TXPManifest *XPManifest1;
    TImage *Image8;
    TImage *Image9;

    TForm1();

    void FormCreate(TObject *Sender);
    void RadioButton1Click(TObject *Sender);
    void RadioButton2Click(TObject *Sender);
    void RadioButton3Click(TObject *Sender);
    void RadioButton4Click(TObject *Sender);
    void RadioButton5Click(TObject *Sender);
    void Image1MouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
    void RadioButton6Click(TObject *Sender);
    void Image8MouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
    void Image9MouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
    void Save();
    void SpeedButton1Click(TObject *Sender);
};

extern TForm1 *Form1;

// The document: the cells that painting fills and the tile it lays down.
// There is one per program, beside the window rather than inside it.
extern MapModel Map;
