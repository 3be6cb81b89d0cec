#pragma once

// How the platform's controls appear to screen readers. Installed once, by
// the application, before any control is asked for its accessible interface.
//
// - A form is a frame (a window) named by its caption. Qt's default for a
//   plain top-level QWidget is a nameless panel role ("filler" over AT-SPI).
// - A form's radio buttons are one named group, if the form names it, each
//   with its place in it (QtAccessibleForm.h).
// - An image is a picture (AT-SPI "image"), named by its accessible name.
// - An image without an accessible name is decoration: the form leaves it
//   out of its children, as a web page's <img alt=""> is left unread. The
//   palette pictures are such, since the radio button beside each one
//   carries the tile's name already.
// - An image with accessible cells (TImage::setAccessibleCells) is a table
//   of them instead (QtAccessibleImage.h).
// - An edit field tells its text as one run of attributes, so that a screen
//   reader speaks all of it (QtAccessibleEdit.h).
void installAccessibility();
