// How a reader names a file it refuses because the file's bytes are not
// valid in the client's file code page: the path and the line, to stand
// where the reader's own "cannot read the file" message names the file.
#pragma once

#include <string>

class TAppClient;
class EDecodeError;

std::string BadBytesPlace(const TAppClient& client, const EDecodeError& e);
