package vantor.android;

import java.util.Date;

/** What the SDK knows of earlier launches of the app. */
public final class AppLaunchInfo {
    private final Date previousLaunchDate;
    private final boolean previousSessionCrashed;
    private final long totalLaunches;

    public AppLaunchInfo(Date previousLaunchDate, boolean previousSessionCrashed, long totalLaunches) {
        this.previousLaunchDate = previousLaunchDate;
        this.previousSessionCrashed = previousSessionCrashed;
        this.totalLaunches = totalLaunches;
    }

    public Date getPreviousLaunchDate() { return previousLaunchDate; }
    public boolean isPreviousSessionCrashed() { return previousSessionCrashed; }
    public long getTotalLaunches() { return totalLaunches; }

    @Override
    public String toString() { return "AppLaunchInfo{" + totalLaunches + " launches}"; }
}
