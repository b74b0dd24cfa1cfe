#pragma once
// Numbers as text: the one place that decides how a float reads in logs, labels and replies.
#include <string>

namespace sky {

// The shortest decimal that reads back to the same float ("0.1", not "0.100000001"; "1e-07",
// "-0"). Infinities and NaN come out as "inf", "-inf" and "nan".
std::string shortestFloat(float v);
// The same for a double: amounts the ad networks hand over as double keep their digits
// (123456789 stays "123456789", which as a float would be "123456792").
std::string shortestDouble(double v);

}  // namespace sky
