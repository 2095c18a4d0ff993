package vantor.android;

import vantor.android.service.ClientService;
import vantor.android.service.ClientState;

/** Privacy preferences; they keep their values for the life of the process. */
public final class PrivacyPreferences {
    private PrivacyPreferences() {}

    private static ClientState.Privacy p() { return ClientService.get().client().privacy; }

    public static boolean isLimitDataUsage() { return p().limitDataUsage; }
    public static void setLimitDataUsage(boolean v) { p().limitDataUsage = v; }
    public static boolean isOptOutTargetedAds() { return p().optOutTargetedAds; }
    public static void setOptOutTargetedAds(boolean v) { p().optOutTargetedAds = v; }
    public static boolean isOptOutLocationTracking() { return p().optOutLocationTracking; }
    public static void setOptOutLocationTracking(boolean v) { p().optOutLocationTracking = v; }
    public static boolean isOptOutPersonalIdentification() { return p().optOutPersonalIdentification; }
    public static void setOptOutPersonalIdentification(boolean v) { p().optOutPersonalIdentification = v; }
}
