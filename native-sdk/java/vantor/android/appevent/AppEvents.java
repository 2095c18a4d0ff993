package vantor.android.appevent;

/** Reports app events. */
public final class AppEvents {
    private AppEvents() {}

    public static ReportAppEventCommand report(String name) { return new ReportAppEventCommand(name); }
}
