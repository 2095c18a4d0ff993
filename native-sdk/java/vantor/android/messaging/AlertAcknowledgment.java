package vantor.android.messaging;

import java.util.Map;

/** Acknowledged without a type: it reads as "read". */
public final class AlertAcknowledgment extends Acknowledgment {
    public AlertAcknowledgment(Map<String, Object> json, AlertMessage message) {
        this(json, message, null);
    }

    /** One as it was stored ({@code stored} non-null), or a new one. */
    public AlertAcknowledgment(Map<String, Object> json, AlertMessage message, Acknowledgment.Stored stored) {
        super(json, message, stored, Acknowledgment.READ, Acknowledgment.READ);
    }

    public AlertMessage getMessage() { return (AlertMessage) message(); }
}
