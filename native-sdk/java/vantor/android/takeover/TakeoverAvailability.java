package vantor.android.takeover;

/** Whether takeovers are available for an event name. */
public final class TakeoverAvailability {
    private final String event;
    private final int availableCount;
    private final boolean precise;

    public TakeoverAvailability(String event, int availableCount, boolean precise) {
        this.event = event;
        this.availableCount = availableCount;
        this.precise = precise;
    }

    public String getEvent() { return event; }
    public int getAvailableCount() { return availableCount; }
    public boolean isPrecise() { return precise; }

    @Override
    public String toString() {
        return "TakeoverAvailability{" + event + ", " + availableCount + (precise ? ", precise}" : "}");
    }
}
