// ssl/store/SuiteSelection.h
// Makes the live security manager offer a given list of SSL 3.0/TLS suites, as the tools' --suites do.
#pragma once

#include <string>

// "0005,000a": hex suite ids in the order they are to be offered. Every id must name a suite
// the manager knows; else nothing changes and the answer is false.
bool OfferSuiteIds(const std::string& list);
