/*
 * Turns failed reads, writes and database work into short texts that can stand inside or after a
 * message. Keys go through Text to LangText, and the cause functions return an empty string when
 * there is nothing to add. Where the connection is checked, a lost one takes precedence over the
 * other causes.
 */
#include "common/FileErrors.h"

#include <cerrno>
#include <cstring>

#include "common/LangText.h"
#include "platform/client/AppClient.h"
#include "platform/vcl/Encoding.h"

std::string BadBytesPlace(const TAppClient& client, const EDecodeError& e) {
  if (!client.MultLang) return e.what();
  return LangText(client, "Public_FileBadBytes", e.FileName(), std::to_string(e.Line()), CodePageName(e.CodePage()));
}

namespace {

// Without a language object the first parameter stands for the cause.
std::string Text(const TAppClient& client, const std::string& key, const std::string& p1 = "",
                 const std::string& p2 = "") {
  return client.MultLang ? LangText(client, key, p1, p2) : p1;
}

}  // namespace

std::string FileWriteCause(const TAppClient& client, int errorNumber) {
  switch (errorNumber) {
    case 0:
      return {};
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return Text(client, "Public_FileCauseNoSpace");
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
      return Text(client, "Public_FileCauseAccess");
    case ENOENT:
    case ENOTDIR:
      return Text(client, "Public_FileCauseNoFolder");
    default:
      return Text(client, "Public_FileCauseOther", std::strerror(errorNumber), std::to_string(errorNumber));
  }
}

// Rethrows the exception in flight to sort it by type. A bare throw with no current exception ends
// the program through std::terminate, so the call belongs inside a running handler.
std::string CurrentFailureCause(const TAppClient& client) {
  if (client.ConnectionLost()) return Text(client, "Public_DbLost");
  try {
    throw;
  } catch (const EFCreateError& e) {
    // Code 0 would make FileWriteCause return an empty text, so the exception's message is used
    // instead.
    if (e.ErrorCode()) return FileWriteCause(client, e.ErrorCode());
    return Text(client, "Public_Cause", e.what());
  } catch (const std::exception& e) {
    const std::string message = e.what();
    return message.empty() ? std::string() : Text(client, "Public_Cause", message);
  } catch (...) {
    return {};
  }
}

std::string StatusWithDbCause(const TAppClient& client, const std::string& status, bool succeeded) {
  // After a success the client is not asked, so an error text it may still hold cannot end up
  // behind a good status.
  const std::string cause = succeeded ? std::string() : DbFailureCause(client, false);
  return cause.empty() ? status : status + " " + cause;
}

std::string DbFailureCause(const TAppClient& client, bool withReason) {
  if (client.ConnectionLost()) return Text(client, "Public_DbLost");
  const std::string& reason = client.StatementError();
  // The cause value is read only when there is an error text to go with it.
  if (reason.empty()) return {};
  switch (client.StatementCause()) {
    case TDbCause::Busy:
      return Text(client, client.DbKind == 2 ? "Public_DbBusyFor" : "Public_DbBusy", std::to_string(kDbBusySeconds));
    case TDbCause::DiskFull:
      return Text(client, "Public_DbFull");
    default:
      return withReason ? Text(client, "Public_Cause", reason) : std::string();
  }
}
