// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QProcessEnvironment>
#include <QString>

// The shard a CI engine asks for (--shard auto): GitLab's parallel jobs
// (CI_NODE_INDEX, counting from 1, and CI_NODE_TOTAL), Bazel's test sharding
// (TEST_SHARD_INDEX from 0, TEST_TOTAL_SHARDS, TEST_SHARD_STATUS_FILE) and
// Kubernetes Indexed Jobs (JOB_COMPLETION_INDEX from 0; the total is not in
// the environment, so it is given as --shard auto/N).
struct CiShard
{
    int index = 0; // zero-based
    int count = 1;
    QString engine; // "GitLab", "Bazel", "Kubernetes"
    QString statusFile; // Bazel: touched to say the runner shards

    // `givenCount` is N of "auto/N", 0 when not given.
    static bool fromEnvironment(const QProcessEnvironment &env, int givenCount, CiShard *shard, QString *error);
};
