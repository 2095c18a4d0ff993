package vantor.android.takeover;

public class TakeoverCustomViewLoadException extends TakeoverException {
    public TakeoverCustomViewLoadException(String message) {
        super(message);
    }
}
