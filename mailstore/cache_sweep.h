// The cache folder's upkeep: made when a cache is first written, and rid of the caches of
// folders that are gone and of temporary files a crash left.
#pragma once

#include <string>

// Makes the cache folder (a path with its closing separator) and its parent when they are
// missing; false when it is not there afterwards.
bool EnsureCacheFolder(const std::string& cacheFolder);
// Removes the caches not written for a week whose folder is gone (its
// path leads nowhere, or to another folder) or that cannot be read as caches, and the
// temporary files older than an hour. Nothing else in the folder is touched.
void SweepCacheFolder(const std::string& cacheFolder);
