package vantor.android.service;

/** The client's state; privacy preferences keep what the application sets for the process. */
public final class ClientState {
    public volatile boolean ready = true;
    public volatile int ageRating = 0;
    public final Privacy privacy = new Privacy();

    public static final class Privacy {
        public volatile boolean limitDataUsage, optOutTargetedAds, optOutLocationTracking, optOutPersonalIdentification;
    }
}
