#pragma once
// Saving the row of an editing window when the connection to the server
// broke: the user may connect again and save the typed row, as often as
// the server is still away, without losing it.
class TDataSet;

// Posts the row. When the connection broke, asks with "Erneut speichern"
// and "Abbrechen": the first connects again with the same login, puts the
// typed row back into the reopened record set and saves it (a row whose
// commit had reached the server counts as saved); "Abbrechen" throws
// EAbort with the row still being edited. Other errors travel on.
void postOfferingSaveAgain(TDataSet &dataSet);
