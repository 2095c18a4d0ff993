package vantor.bridge.takeover;

import vantor.android.takeover.TakeoverResponse;
import vantor.bridgehelper.ObjectManager;

public final class TakeoverResponseBridge {
    private TakeoverResponseBridge() {}

    private static TakeoverResponse of(long id) {
        return ObjectManager.get(id, TakeoverResponse.class);
    }

    public static int getTakeoverState___TakeoverResponse_State(long id) { return of(id).getTakeoverState(); }
    public static void setTakeoverState___void_TakeoverResponse_State(long id, int s) { of(id).setTakeoverState(s); }
    public static void showBuiltInView___void(long id) { of(id).showBuiltInView(); }
    public static boolean isShowBuiltInView___boolean(long id) { return of(id).isShowBuiltInView(); }
    public static void dismiss___void(long id) { of(id).dismiss(); }
}
