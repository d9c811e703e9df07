#pragma once
// Connecting the data module again to the database it has open, after the
// server went away: with the login already given, and with the customer
// and device the main window showed.

// True when the server takes a login again; touches nothing of the data
// module, so a window keeps what it shows when the server is still away.
bool serverAnswers();
// Connects again and shows the chosen customer and device; false (after
// the data module's own message) when that failed.
bool reconnectKeepingChoice();
