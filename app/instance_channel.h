#pragma once
// What keeps the single-instance channel the user's own: the folder of its socket belongs to
// the user and no one else may write there, and each end talks only to a process of the
// same user (peer credentials of the connected socket).

#include <QString>

#include <string>

namespace instance_channel {

/// The folder for the channel: `runtimeFolder` (the user's runtime folder) when it is given
/// and the user's alone, else `fallbackParent`/`fallbackName`, made with mode 0700 when
/// missing. Where that name is taken by something that is not the user's alone (anyone may
/// make it first in a shared temporary folder), a folder made under `fallbackParent` with a
/// name no one can know in advance, which the symbolic link `pointer`, in a folder of the
/// user's alone, names for the next start. Empty, with `problem` saying why, when none of
/// them can be had.
QString Folder(const QString& runtimeFolder, const QString& fallbackParent, const QString& fallbackName,
               const QString& pointer, std::string& problem);

/// What tells one installation from another for the channel's name: a short hash of the
/// settings folders of the user and of the machine (where the hives that name the relations
/// file and the tables store live), each made absolute and resolved, so that two spellings of
/// one folder give one key and another XDG_CONFIG_HOME another.
QString InstallationKey(const QString& userConfigFolder, const QString& machineConfigFolder);

/// Whether the process at the other end of the connected local socket `descriptor` runs as
/// this process's user.
bool PeerIsOwnUser(qintptr descriptor);

/// Whether the socket file at `path` belongs to this process's user.
bool SocketIsOwn(const QString& path);

} // namespace instance_channel
