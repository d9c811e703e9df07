#pragma once
#include "LabelSheet.h"
#include "PageStream.h"
#include "ReportProject.h"
#include <QMap>

class TDataSet;

// Lays out a label layout: one label (its detail band) per record of the
// detail connection, cell after cell from the sheet's first free position on
// and on as many sheets as they need. The design's boxes are scaled evenly,
// by one factor for the whole sheet, into the part of each cell inside the
// sheet's margins, and centred there. The pages have the sheet's paper.
// Throws EDatabaseError when a QR code would be too fine to scan.
void writeLabelPages(const TReportLayout &layout, const TLabelSheet &sheet, const QMap<QString, TDataSet *> &connections,
                     const QMap<QString, QString> &parameters, TPageStream &stream);
