#pragma once
#include <QString>

// "velmora-db verify-pdf DB FILE.pdf": the fingerprints printed on a
// protocol PDF are looked up in the chain, and the file is compared with
// the protocols the program prints now for those inspections; the database
// is only read. Says what was found on standard output; the exit code (0
// the file matches, 1 something found or refused).
int verifyProtocolPdf(const QString &path, const QString &pdf);
