package vantor.bridge.appevent;

import vantor.android.appevent.ReportAppEventCommand;
import vantor.bridgehelper.ObjectManager;

public final class AppEventsBridge {
    private AppEventsBridge() {}

    public static String report___ReportAppEventCommand_String(String name) {
        if (name == null) throw new IllegalArgumentException("report: the event name is null");
        return ObjectManager.valueJson(new ReportAppEventCommand(name));
    }
}
