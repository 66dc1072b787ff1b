// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Everything kqt-run was asked to do, checked once up front so that the
// rest of the program never meets a half-valid setting.
struct RunOptions
{
    enum Mode { Run, Merge, GrabScreen };

    Mode mode = Run;
    QStringList inputs; // scripts and folders, or JUnit files to merge
    QStringList hostCommand; // program and its own arguments; "--play SCRIPT" is appended
    QStringList attachedProgram; // --attach: program and arguments, after kqt-attach's "--play SCRIPT"
    int jobs = 1;
    int timeoutSeconds = 300; // 0: no limit
    QString junitFile;
    QString artifactsDir;
    QString htmlFile;
    QString pattern; // which files below a folder are scripts
    int shardIndex = 0; // zero-based
    int shardCount = 1;
    QString shardEngine; // the CI engine that chose the shard (--shard auto)
    QString shardStatusFile; // Bazel's TEST_SHARD_STATUS_FILE
    QString durationsFile; // an earlier JUnit report to balance the shards by
    int rerunFailures = 0;
    bool flakyFails = false;
    bool xvfb = false;
    bool strict = false; // fail scripts whose paths needed more than exact names and classes
    QString outputFile; // --merge OUT, or the picture of --grab-screen
    bool verbose = false; // -v: passed scripts in the progress and the summary too
    QString keywordExpression; // -k
    QString markerExpression; // -m
    bool lastFailedOnly = false; // --lf
    bool failedFirst = false; // --ff
    int maxFail = 0; // -x is 1; 0: no limit
    bool collectOnly = false;
    QString cacheDir; // where --lf and --ff find the last run's failures

    bool sharded() const { return shardCount > 1; }
    QString shardText() const;
};

// Parses the command line (arguments[0] is the program); `env` is asked for
// the shard of --shard auto. On a usage error returns false and sets *error;
// for --help and --version prints and exits like QCommandLineParser::process.
bool parseRunOptions(const QStringList &arguments, const QProcessEnvironment &env, RunOptions *options, QString *error);

// The host used when --host is not given: kqt-host next to this program
// (an installed prefix), in the build tree's host/ folder, else on PATH.
// Empty when none exists.
QStringList defaultHostCommand();
