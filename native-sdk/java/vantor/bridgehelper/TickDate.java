package vantor.bridgehelper;

import java.util.Date;

/**
 * A date that came from the managed side, with its full tick count (100-nanosecond units since
 * 1 January of year 1). A Date counts milliseconds; the ticks below the millisecond ride along, so a
 * date handed back unchanged keeps every tick. Setting another time drops them with the old value.
 */
public final class TickDate extends Date {
    private static final long serialVersionUID = 1L;

    /** Ticks between 0001-01-01 and 1970-01-01. */
    static final long EPOCH_TICKS = 621355968000000000L;
    static final long TICKS_PER_MILLISECOND = 10000L;

    private long ticks;

    public TickDate(long ticks) {
        super(Math.floorDiv(ticks - EPOCH_TICKS, TICKS_PER_MILLISECOND));
        this.ticks = ticks;
    }

    /** The tick count of {@code date}: exact for a TickDate, else its milliseconds' ticks. */
    public static long ticksOf(Date date) {
        if (date instanceof TickDate) return ((TickDate) date).ticks;
        return date.getTime() * TICKS_PER_MILLISECOND + EPOCH_TICKS;
    }

    @Override
    public void setTime(long millis) {
        super.setTime(millis);
        ticks = millis * TICKS_PER_MILLISECOND + EPOCH_TICKS;
    }
}
