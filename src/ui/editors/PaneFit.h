#pragma once

#include <QList>

class QWidget;

// The editor forms give each settings pane a fixed height. A structure with more
// settings than that holds gets a taller pane rather than rows drawn over each
// other: what lies below the pane moves down and the form grows by as much.
namespace PaneFit {

void growToFit(QWidget *pane, const QList<QWidget *> &below = {});

} // namespace PaneFit
