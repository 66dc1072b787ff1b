// SPDX-License-Identifier: BSD-3-Clause
#include "cishard.h"

namespace {

// A missing or empty variable fails toInt(), so an absent number is an error; *value is written
// even on failure.
bool readNumber(const QProcessEnvironment &env, const QString &name, int minimum, int *value, QString *error)
{
    bool ok = false;
    const QString text = env.value(name);
    *value = text.toInt(&ok);
    if (!ok || *value < minimum) {
        *error = QStringLiteral("--shard auto: %1 is \"%2\", not a whole number from %3").arg(name, text).arg(minimum);
        return false;
    }
    return true;
}

} // namespace

bool CiShard::fromEnvironment(const QProcessEnvironment &env, int givenCount, CiShard *shard, QString *error)
{
    int index = 0;
    int count = 0;
    // The engines are tried in this order and the first one found wins; Bazel is recognised by
    // TEST_TOTAL_SHARDS but needs TEST_SHARD_INDEX as well.
    if (env.contains(QStringLiteral("TEST_TOTAL_SHARDS"))) {
        if (!readNumber(env, QStringLiteral("TEST_SHARD_INDEX"), 0, &index, error)
            || !readNumber(env, QStringLiteral("TEST_TOTAL_SHARDS"), 1, &count, error))
            return false;
        shard->engine = QStringLiteral("Bazel");
        shard->statusFile = env.value(QStringLiteral("TEST_SHARD_STATUS_FILE"));
    } else if (env.contains(QStringLiteral("CI_NODE_INDEX"))) {
        if (!readNumber(env, QStringLiteral("CI_NODE_INDEX"), 1, &index, error)
            || !readNumber(env, QStringLiteral("CI_NODE_TOTAL"), 1, &count, error))
            return false;
        // GitLab counts from 1: CI_NODE_INDEX 3 of CI_NODE_TOTAL 4 becomes index 2.
        --index;
        shard->engine = QStringLiteral("GitLab");
    } else if (env.contains(QStringLiteral("JOB_COMPLETION_INDEX"))) {
        if (!readNumber(env, QStringLiteral("JOB_COMPLETION_INDEX"), 0, &index, error))
            return false;
        // Without N the Kubernetes count is unknown, so "auto" alone is refused.
        if (givenCount == 0) {
            *error = QStringLiteral("--shard auto: a Kubernetes Indexed Job does not tell the number of shards; "
                                    "give it as --shard auto/N (N = the Job's completions)");
            return false;
        }
        count = givenCount;
        shard->engine = QStringLiteral("Kubernetes");
    } else if (env.value(QStringLiteral("CI_NODE_TOTAL")) == QLatin1String("1")) {
        // A GitLab job without parallel: the whole suite.
        count = 1;
        shard->engine = QStringLiteral("GitLab");
    } else {
        *error = QStringLiteral("--shard auto: no CI shard in the environment (CI_NODE_INDEX/CI_NODE_TOTAL, "
                                "TEST_SHARD_INDEX/TEST_TOTAL_SHARDS or JOB_COMPLETION_INDEX)");
        return false;
    }
    // A given N must match the engine's count: auto/4 under GitLab with a total of 3 fails; for
    // Kubernetes the count is N, so this always passes.
    if (givenCount != 0 && givenCount != count) {
        *error = QStringLiteral("--shard auto/%1: %2 runs %3 shards").arg(givenCount).arg(shard->engine).arg(count);
        return false;
    }
    // The index is zero-based here, the message one-based: index 5 of a count of 5 reads "shard 6
    // of 5".
    if (index >= count) {
        *error
            = QStringLiteral("--shard auto: %1 asks for shard %2 of %3").arg(shard->engine).arg(index + 1).arg(count);
        return false;
    }
    // On failure engine and statusFile may already be written; index and count are written only
    // here.
    shard->index = index;
    shard->count = count;
    return true;
}
