// tools/tirel-ui/LinkBarDump.h
// The line dump of the bookmark bar: the bar's state, each button's shown text and place, and the arrow.
#pragma once

#include <string>

class LinkToolBar;

// `bar - "Bookmark bar" rows= tile= center= geom=`, one `button - "SHOWN" id= folder= shown=
// tip= textw= geom=` per button, then `button arrow "" shown= geom=`; geometries are the
// manager's own.
std::string DumpLinkBar(const LinkToolBar* bar);
