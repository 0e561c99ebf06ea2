#pragma once
// The demo installation's code pages with the pairs its build stores: the reference pair of
// each page, the faulty page's documented faults applied.

#include "demo/demo_pages.h"

#include <QByteArray>

#include <string>
#include <vector>

/// The demo's relations file.
std::string DemoRelationsPath();

/// Every page of the demo's relations file in its order; a test fails at once when the
/// demo's files cannot be read.
const std::vector<DemoPage>& DemoCodePages();

/// The stored pair of the demo page with that repository name, as 512 bytes.
QByteArray DemoPair(const std::string& repository);
