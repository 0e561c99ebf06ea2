#pragma once
// The first start of an installed program: a user without settings gets a personal copy of
// the shipped code pages and a current-user hive that points at it.

#include <string>

/// Runs before the document's start. When either registry hive exists it does nothing: the
/// start goes on as always, and a broken hive is reported there. Otherwise it makes the
/// personal installation $XDG_DATA_HOME/cartela/ from the relations file and tables store in
/// `shippedFolder`, or takes the one that is there as it is, and writes the current-user hive
/// that names it. Nothing that exists is overwritten, and a failure leaves nothing behind.
/// True when the start may go on; false after a message, when the run must end.
bool PrepareFirstStart(const std::string& shippedFolder);
