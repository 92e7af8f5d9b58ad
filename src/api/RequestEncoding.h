#pragma once

#include <string>
#include <vector>

#include "platform/HttpClient.h"

// How the request layer turns the flat lists of the catalogue methods (key, value, key, value,
// ...) into an address and headers. A list of odd length ends with a key whose value is empty.

// `baseUrl`, then `action` ("?method=X"), then "&key=value" for each pair, every key and value
// percent-encoded, so a value can neither add nor split parameters.
std::string buildRequestUrl(const std::string& baseUrl, const std::string& action,
                            const std::vector<std::string>& parameters);

// The pairs in order; a later pair with the same name replaces the earlier one's value in place.
kv::HeaderList headerMapFrom(const std::vector<std::string>& headers);

// The one header of an authorised call, the server's own scheme: "Basic: " and the token as it is.
std::vector<std::string> authorisationHeader(const std::string& token);
