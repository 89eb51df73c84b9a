// How a reader names a file it refuses because the file's bytes are not
// valid in the client's file code page: the path and the line, to stand
// where the reader's own "cannot read the file" message names the file.
// And how a writer says why a file could not be written.
#pragma once

#include <string>

class TAppClient;
class EDecodeError;

std::string BadBytesPlace(const TAppClient& client, const EDecodeError& e);

// The cause of a failed file write in the user's language, from the system's
// error number (a full disk, a refused access, a missing folder, or the
// system's own words); empty for 0.
std::string FileWriteCause(const TAppClient& client, int errorNumber);
// Inside a handler: the cause of the exception being handled, from its own
// message (or its error number), or the lost connection; empty when it has none.
std::string CurrentFailureCause(const TAppClient& client);

// The cause of the client's last refused statement or commit in the user's
// language: the connection lost, the database held by another program, its
// disk full, or (withReason) the database's own reason; empty when none of these.
std::string DbFailureCause(const TAppClient& client, bool withReason = true);
// A log line's status; a failed one followed by a cause outside the work
// (held by another program, a full disk, a lost connection) when there is one.
// The database's other reasons are the work's own faults, which the status names.
std::string StatusWithDbCause(const TAppClient& client, const std::string& status, bool succeeded);
