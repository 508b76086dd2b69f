#pragma once

class TfmMain;
class Tdm;

// The Tools command "Convert from Pelmar 3": after the user confirms, closes the module and the
// datasets, converts the version 3 folder the user chooses with the main window's progress bar
// and status texts, says how it went, and shows the Notebook Manager.
void ConvertLoad(TfmMain& main, Tdm& dm);
