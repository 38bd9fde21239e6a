// The crossword panel of the main window. Its pattern preview and its search are not built
// yet: a changed pattern and the search button leave everything as it is.
#include "app/Unit1.h"

void TForm1::CrsWrdChange() {}

void TForm1::BtnCrossClick() {}
