// The editor's six pictures, each painted procedurally at its final size.
#pragma once

#include "Paint.h"

Picture PaintLogoTile();    // 99 x 99 RGB: teal tile with the brand mark
Picture PaintWebAddress();  // 99 x 99 RGBA: the web address along the bottom
Picture PaintVinylWord();   // 99 x 99 RGBA: the word VINYL near the top
Picture PaintButtonFace();  // 50 x 50 RGBA: a lit square button
Picture PaintTurntable();   // 133 x 100 RGB: blue record on a turntable
Picture PaintGramophone();  // 102 x 100 RGB: gramophone horn on a wooden box
