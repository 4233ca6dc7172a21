// What each operating system supplies to Platform.cpp.
#pragma once

#include <string>

std::string DefaultLogPath();
void PlatformBeep();

// Shared helpers for the native halves.
std::string DirectoryOf(const std::string& path);
std::string JoinFolder(const std::string& folder, const std::string& name);
